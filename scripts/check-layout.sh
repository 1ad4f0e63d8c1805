#!/usr/bin/env bash
# Checks the module layout of the source tree:
#   - no CMakeLists.txt reaches out of its folder with "../", nor into another folder through an
#     absolute source path (${PROJECT_SOURCE_DIR}, ${CMAKE_SOURCE_DIR}, a target's SOURCE_DIR);
#     only the top-level CMakeLists.txt names module folders;
#   - no source file includes with "../";
#   - no module folder (one whose CMakeLists.txt calls quenta_module) lies inside another;
#   - every module declared with quenta_module has its row in the README's module map;
#   - product CMake files (outside tests/ and bench/ folders and test-only if() blocks) make no
#     library with a bare add_library: a deliverable is a quenta_module, a part of one a
#     quenta_module_part (the few older libraries below excepted);
#   - the long-term review's roof HolterView is linked and given sources only in its own folder,
#     and no product code outside that folder includes <HolterView/...>: the modules under it
#     never reach up to it (tests, benchmarks and programs that use the module may).
#
# Usage: check-layout.sh [tree]        checks the tree (default: this script's tree)
#        check-layout.sh --self-test   shows on a copy of the tree that the check passes on it and
#                                      fails on each kind of planted fault
set -uo pipefail

script_dir="$(cd "$(dirname "$0")" && pwd)"

# The files of a tree, without build folders and version control.
tree_files() {
    find "$1" \( -name 'build*' -o -name '.git' -o -name '.cache' \) -prune -o -type f \( "${@:2}" \) -print
}

# The roof module: its name and its folder.
roof_module=HolterView
roof_folder=longterm/review/orchestration

# Libraries made with add_library in product CMake files before the rule: generated service
# bindings and internal archives outside the long-term review ("<file> <target>").
bare_library_exceptions="
teleconsult/CMakeLists.txt SoapEnvelope
teleconsult/CMakeLists.txt TeleconsultSoap
teleconsult/CMakeLists.txt TeleconsultSoapService
teleconsult/CMakeLists.txt TeleconsultClient
casign/CMakeLists.txt CaValidateSoap
casign/CMakeLists.txt CaValidateSoapService
casign/CMakeLists.txt CaSignClient
include/CMakeLists.txt QuentaRecords
workstation/CMakeLists.txt WorkstationCore
analysis/special/qrs/CMakeLists.txt QrsCore
analysis/special/qrs/CMakeLists.txt RWaveDetection
"

# CMake lines without their comments.
code_lines() {
    sed -e 's/^[[:space:]]*#.*$//' -e 's/[[:space:]]#.*$//' "$1"
}

check_tree() {
    local root="${1%/}" failures=0 file rel line
    local -a modules=()
    local content

    # One pass over every CMakeLists.txt: faults as "fault|<text>", modules as "module|<name>|<file>".
    local kind rest
    while IFS='|' read -r kind rest; do
        if [[ "$kind" == module ]]; then
            modules+=("$rest")
        else
            echo "layout: $rest"
            failures=$((failures + 1))
        fi
    done < <(tree_files "$root" -name CMakeLists.txt | sort | tr '\n' '\0' | xargs -0 -r awk -v root="$root/" \
                 -v roof="$roof_module" -v roof_file="$roof_folder/CMakeLists.txt" -v exceptions="$bare_library_exceptions" '
        BEGIN {
            n = split(exceptions, list, "\n")
            for (i = 1; i <= n; i++) if (list[i] != "") allowed[list[i]] = 1
        }
        FNR == 1 { depth = 0; testdepth = 0 }
        {
            file = FILENAME; sub("^" root, "", file)
            line = $0
            sub(/^[ \t]*#.*$/, "", line); sub(/[ \t]#.*$/, "", line)
            # if() blocks, and whether each is for tests or benchmarks only.
            if (line ~ /^[ \t]*if[ \t]*\(/) {
                depth++; fortests[depth] = (line ~ /QUENTA_BUILD_(TESTS|BENCHMARKS)/)
                if (fortests[depth]) testdepth++
            } else if (line ~ /^[ \t]*endif[ \t]*\(/ && depth > 0) {
                if (fortests[depth]) testdepth--
                depth--
            }
            product = file !~ /(^|\/)(tests|bench)\// && testdepth == 0
            if (product && match(line, /^[ \t]*add_library[ \t]*\([ \t]*[^ \t)]+/)) {
                name = substr(line, RSTART, RLENGTH); sub(/^[ \t]*add_library[ \t]*\([ \t]*/, "", name)
                if (!((file " " name) in allowed))
                    print "fault|" file " makes the library " name " with a bare add_library (use quenta_module or quenta_module_part): " line
            }
            if (file != roof_file && line ~ ("^[ \t]*target_(link_libraries|sources)[ \t]*\([ \t]*" roof "([ \t)]|$)"))
                print "fault|" file " adds to " roof " outside its folder: " line
            if (line ~ /\.\.\//)
                print "fault|" file " reaches out of its folder: " line
            if (file != "CMakeLists.txt") {
                probe = line; gsub(/\$\{CMAKE_CURRENT_SOURCE_DIR\}/, ".", probe)
                if (probe ~ /\$\{[A-Za-z0-9_]*_SOURCE_DIR\}/ || probe ~ /SOURCE_DIR>/)
                    print "fault|" file " reaches into another folder by its source path: " line
            }
            if (match(line, /^[ \t]*quenta_module\([A-Za-z0-9_.]+/)) {
                name = substr(line, RSTART, RLENGTH); sub(/^[ \t]*quenta_module\(/, "", name)
                print "module|" name "|" file
            }
        }')

    # One pass over the sources: includes out of the folder, and product code outside the roof's
    # folder including the roof's headers.
    local include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
    while IFS= read -r line; do
        rel="${line#"$root"/}"
        content="${line#*:}"; content="${content#*:}"
        if [[ "$content" =~ ${include_re}[\"\<]\.\./ ]]; then
            echo "layout: $rel includes out of its folder"
            failures=$((failures + 1))
        elif [[ "$rel" != "$roof_folder"/* && "$rel" != tests/* && ! "$rel" =~ /(tests|bench|program)/ ]]; then
            echo "layout: $rel includes a header of $roof_module from outside $roof_folder/"
            failures=$((failures + 1))
        fi
    done < <(tree_files "$root" -name '*.cpp' -o -name '*.h' -o -name '*.hpp' | sort | tr '\n' '\0' \
             | xargs -0 -r grep -nHE "${include_re}([\"<]\\.\\./|[<\"]$roof_module/)")

    # Module folders: the folder of each CMakeLists.txt that declares a module.
    local -a folders=()
    local entry name folder other
    for entry in "${modules[@]}"; do
        folder="${entry#*|}"; folder="${folder%/CMakeLists.txt}"
        [[ " ${folders[*]} " == *" $folder "* ]] || folders+=("$folder")
    done
    for folder in "${folders[@]}"; do
        for other in "${folders[@]}"; do
            if [[ "$folder" != "$other" && "$folder" == "$other"/* ]]; then
                echo "layout: module folder $folder lies inside module folder $other"
                failures=$((failures + 1))
            fi
        done
    done

    # The module map: rows "| `folder/` | `Target` | ...".
    local map=""
    [[ -f "$root/README.md" ]] && map="$(grep -E '^\|[[:space:]]*`[^`]+/`[[:space:]]*\|[[:space:]]*`[^`]+`' "$root/README.md" \
        | sed -E 's/^\|[[:space:]]*`([^`]+)`[[:space:]]*\|[[:space:]]*`([^`]+)`.*/\1\2/')"
    for entry in "${modules[@]}"; do
        name="${entry%%|*}"
        folder="${entry#*|}"; folder="${folder%/CMakeLists.txt}"
        if [[ $'\n'"$map"$'\n' != *$'\n'"$folder/$name"$'\n'* ]]; then
            echo "layout: module $name ($folder/) has no row in the README's module map"
            failures=$((failures + 1))
        fi
    done

    if ((failures > 0)); then
        echo "layout: $failures fault(s) in $root"
        return 1
    fi
    echo "layout: ${#modules[@]} modules in ${#folders[@]} folders, no reach between them"
    return 0
}

self_test() {
    local source_root="$1" work ok=1
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' RETURN
    # A copy of what the check reads: the CMake files, the sources and the README.
    (cd "$source_root" && tree_files . -name CMakeLists.txt -o -name '*.cpp' -o -name '*.h' -o -name README.md \
        | sed 's|^\./||' | tar -cf - -T -) | (mkdir -p "$work/tree" && tar -xf - -C "$work/tree")

    expect() {  # expect <pass|fail> <what> : runs the check on the copy
        local want="$1" what="$2" out
        if out="$(check_tree "$work/tree" 2>&1)"; then got=pass; else got=fail; fi
        if [[ "$got" == "$want" ]]; then
            echo "self-test: $what: ${got}ed as it should"
        else
            echo "self-test: $what: ${got}ed, expected to ${want}"
            echo "$out" | sed 's/^/    /'
            ok=0
        fi
    }
    plant() {  # plant <file> <line> : appends a line to a file of the copy, remembering the file
        cp "$work/tree/$1" "$work/saved" && echo "$2" >> "$work/tree/$1" && planted="$1"
    }
    unplant() { cp "$work/saved" "$work/tree/$planted"; }

    local module_cmake
    module_cmake="$(cd "$work/tree" && find . -name CMakeLists.txt | sort | tr '\n' '\0' \
        | xargs -0 grep -lE '^quenta_module\(' | sed 's|^\./||' | head -n 1)"
    local source_file
    source_file="$(cd "$work/tree" && find . -path '*/src/*.cpp' | sed 's|^\./||' | sort | head -n 1)"

    expect pass "the tree as it is"
    plant "$module_cmake" 'target_include_directories(Planted PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../src)'
    expect fail "a \"../src\" include folder in $module_cmake"; unplant
    plant "$module_cmake" 'target_sources(Planted PRIVATE ../other/src/Planted.cpp)'
    expect fail "a \"../\" source in $module_cmake"; unplant
    plant "$module_cmake" 'target_sources(Planted PRIVATE ${PROJECT_SOURCE_DIR}/teleconsult/src/Planted.cpp)'
    expect fail "another module's src/ by the project path in $module_cmake"; unplant
    plant "$source_file" '#include "../../other/src/Planted.h"'
    expect fail "a \"../\" include in $source_file"; unplant
    plant "$module_cmake" 'add_library(PlantedObjects OBJECT src/Planted.cpp)'
    expect fail "a bare add_library in $module_cmake"; unplant
    plant "$module_cmake" $'if(QUENTA_BUILD_TESTS)\n  add_library(PlantedTestSupport STATIC tests/Planted.cpp)\nendif()'
    expect pass "a bare add_library of test support inside if(QUENTA_BUILD_TESTS) in $module_cmake"; unplant
    if [[ -f "$work/tree/$roof_folder/CMakeLists.txt" ]]; then
        local page_cmake page_source page_test
        page_cmake="$(cd "$work/tree" && find longterm/review -name CMakeLists.txt -not -path "$roof_folder/*" \
            -not -path '*/tests/*' | sort | tr '\n' '\0' | xargs -0 grep -lE '^quenta_module\(' | head -n 1)"
        page_source="$(cd "$work/tree" && find longterm/review -path '*/src/*.cpp' -not -path "$roof_folder/*" | sort | head -n 1)"
        page_test="$(cd "$work/tree" && find longterm/review -path '*/tests/*.cpp' -not -path "$roof_folder/*" | sort | head -n 1)"
        plant "$page_cmake" "target_link_libraries($roof_module PRIVATE PlantedPage)"
        expect fail "$page_cmake linking itself into $roof_module"; unplant
        plant "$page_cmake" "target_sources($roof_module PRIVATE src/Planted.cpp)"
        expect fail "$page_cmake adding a source to $roof_module"; unplant
        plant "$page_source" "#include <$roof_module/Planted.h>"
        expect fail "a <$roof_module/...> include in $page_source"; unplant
        plant "$page_test" "#include <$roof_module/Planted.h>"
        expect pass "a <$roof_module/...> include in the test $page_test"; unplant
    fi
    mkdir -p "$work/tree/$(dirname "$module_cmake")/inner"
    echo 'quenta_module(PlantedInner STATIC SOURCES src/Inner.cpp)' > "$work/tree/$(dirname "$module_cmake")/inner/CMakeLists.txt"
    echo "| \`$(dirname "$module_cmake")/inner/\` | \`PlantedInner\` | - | linked |" >> "$work/tree/README.md"
    expect fail "a module folder inside $(dirname "$module_cmake")"
    rm -r "$work/tree/$(dirname "$module_cmake")/inner"
    mkdir -p "$work/tree/planted"
    echo 'quenta_module(PlantedModule STATIC SOURCES src/Planted.cpp)' > "$work/tree/planted/CMakeLists.txt"
    expect fail "a module without its row in the module map"
    rm -r "$work/tree/planted"
    expect pass "the tree again"

    ((ok)) && echo "self-test: passed" && return 0
    echo "self-test: FAILED"
    return 1
}

if [[ "${1:-}" == "--self-test" ]]; then
    self_test "$(cd "$script_dir/.." && pwd)"
else
    check_tree "$(cd "${1:-$script_dir/..}" && pwd)"
fi
