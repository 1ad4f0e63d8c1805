#!/usr/bin/env bash
# Checks the module layout of the source tree:
#   - no CMakeLists.txt reaches out of its folder with "../", nor into another folder through an
#     absolute source path (${PROJECT_SOURCE_DIR}, ${CMAKE_SOURCE_DIR}, a target's SOURCE_DIR);
#     only the top-level CMakeLists.txt names module folders;
#   - no source file includes with "../";
#   - no module folder (one whose CMakeLists.txt calls quenta_module) lies inside another;
#   - no two module folders hold headers under the same include prefix (a folder of include/
#     with headers in it): each module's headers are included by a prefix of its own;
#   - every module declared with quenta_module has its row in the README's module map;
#   - product CMake files (outside tests/ and bench/ folders and test-only if() blocks) make no
#     library with a bare add_library: a deliverable is a quenta_module, a part of one a
#     quenta_module_part (the few older libraries below excepted);
#   - the long-term review's roof HolterView is linked and given sources only in its own folder,
#     and no product code outside that folder includes <HolterView/...>: the modules under it
#     never reach up to it (tests, benchmarks and programs that use the module may);
#   - the long-term review's layers (review_layers below: floor < page < roof, and the one product
#     above the roof): no product module links, or includes a header of, a module of a higher
#     layer, and no page module links or includes another page module.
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

# The layers of the long-term review ("<folder> <layer>"): the floor the pages stand on, the page
# modules, the roof that links them all into one library, and the one product above the roof.
# A module's include prefix is its target's name. Modules not listed are outside the review's
# layers (the libraries under the floor, the programs and hosts that load the roof by name).
review_layers="
longterm/review/widgets floor
longterm/review/host floor
longterm/review/hostui floor
longterm/review/services floor
longterm/review/analysismanager floor
longterm/review/analysisdialogs floor
longterm/review/summary floor
longterm/review/recorder floor
longterm/review/pageparts floor
longterm/review/casewindow page
longterm/review/events page
longterm/review/templates page
longterm/review/rhythm page
longterm/review/orchestration roof
longterm/classic/host above
"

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

    # The review's layers: links in the CMake files and includes in the sources of the listed folders.
    while IFS= read -r line; do
        echo "layout: $line"
        failures=$((failures + 1))
    done < <(check_layers "$root")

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

    # Include prefixes: every folder under a module's include/ that holds headers, by module folder.
    local prefix_faults
    prefix_faults="$(for folder in "${folders[@]}"; do
        [[ -d "$root/$folder/include" ]] || continue
        find "$root/$folder/include" -mindepth 2 -type f \( -name '*.h' -o -name '*.hpp' \) -printf '%h\n' \
            | sort -u | sed "s|^$root/$folder/include/||; s|\$| $folder|"
    done | awk '{ if (($1 in holder) && holder[$1] != $2) print "include prefix " $1 "/ is held by " holder[$1] "/ and " $2 "/"; else holder[$1] = $2 }')"
    while IFS= read -r line; do
        [[ -n "$line" ]] || continue
        echo "layout: $line"
        failures=$((failures + 1))
    done <<< "$prefix_faults"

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

# Prints one line per dependency of the review's layers that runs up or between pages.
check_layers() {
    local root="$1" folder layer files=()
    # Every product CMake file: the listed folders for the layers, the others for links to the roof.
    mapfile -t files < <(tree_files "$root" -name CMakeLists.txt | grep -vE '/(tests|bench)/' | sort)
    ((${#files[@]} > 0)) || return 0
    # The CMake side: each module's calls, joined to one line, name its dependencies. A call
    # counts when its subject is a module or module part the file declares (test targets named
    # in the same file are not products); the layer of a target is its declaring folder's.
    awk -v root="$root/" -v layers="$review_layers" '
        function rank(l) { return l == "floor" ? 1 : l == "page" ? 2 : l == "roof" ? 3 : l == "above" ? 4 : 0 }
        BEGIN {
            n = split(layers, rows, "\n")
            for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) layer_of[f[1]] = f[2]
        }
        FNR == 1 { folder = FILENAME; sub("^" root, "", folder); sub("/CMakeLists.txt$", "", folder)
                   call = ""; parens = 0; depth = 0; testdepth = 0 }
        {
            line = $0
            sub(/^[ \t]*#.*$/, "", line); sub(/[ \t]#.*$/, "", line)
            if (parens == 0) {
                if (line ~ /^[ \t]*if[ \t]*\(/) {
                    depth++; fortests[depth] = (line ~ /QUENTA_BUILD_(TESTS|BENCHMARKS)/)
                    if (fortests[depth]) testdepth++
                } else if (line ~ /^[ \t]*endif[ \t]*\(/ && depth > 0) {
                    if (fortests[depth]) testdepth--
                    depth--
                }
                if (testdepth > 0) next
            }
            if (call == "") start = FNR
            call = call " " line
            opened = gsub(/\(/, "(", line); closed = gsub(/\)/, ")", line)
            parens += opened - closed
            if (parens > 0) next
            parens = 0
            text = call; call = ""
            gsub(/\$<[A-Z_]+:/, " ", text); gsub(/[()>]/, " ", text)
            k = split(text, word, /[ \t]+/)
            m = 0; for (i = 1; i <= k; i++) if (word[i] != "") args[++m] = word[i]
            if (m < 2) next
            cmd = args[1]; first = 2
            if (cmd == "quenta_module" || cmd == "quenta_module_part") {
                subject = cmd == "quenta_module" ? args[2] : args[3]
                declared[folder " " subject] = 1; home[subject] = folder
                if (cmd == "quenta_module" && args[3] == "EXECUTABLE") program[subject] = 1
                if (cmd == "quenta_module_part") { home[args[3]] = folder; first = 4 } else first = 3
            } else if (cmd == "target_link_libraries" || cmd == "quenta_link_module_headers" || cmd == "add_dependencies") {
                subject = args[2]; first = 3
            } else next
            ncalls++; call_folder[ncalls] = folder; call_subject[ncalls] = subject; call_line[ncalls] = start
            call_deps[ncalls] = ""
            for (i = first; i <= m; i++) call_deps[ncalls] = call_deps[ncalls] " " args[i]
        }
        END {
            for (c = 1; c <= ncalls; c++) {
                folder = call_folder[c]
                if (!((folder " " call_subject[c]) in declared)) continue
                own = layer_of[folder]
                n = split(call_deps[c], dep, " ")
                for (i = 1; i <= n; i++) {
                    t = dep[i]
                    if (!(t in home) || home[t] == folder || !(home[t] in layer_of)) continue
                    other = layer_of[home[t]]
                    if (own == "") {
                        # Outside the layers only the product above the roof (and programs) link the roof.
                        if (other == "roof" && !(call_subject[c] in program))
                            print folder "/CMakeLists.txt:" call_line[c] ": " call_subject[c] " links the roof module " t "; only the product above the roof does"
                        continue
                    }
                    if (rank(other) > rank(own))
                        print folder "/CMakeLists.txt:" call_line[c] ": the " own " module " call_subject[c] " links the " other " module " t " above it"
                    else if (own == "page" && other == "page")
                        print folder "/CMakeLists.txt:" call_line[c] ": the page module " call_subject[c] " links the page module " t " beside it"
                }
            }
        }' "${files[@]}"
    # The source side: product sources of a listed folder including <Prefix/...> of a listed module.
    local prefixes
    prefixes="$(for folder in $(echo "$review_layers" | awk 'NF == 2 { print $1 }'); do
        [[ -f "$root/$folder/CMakeLists.txt" ]] || continue
        sed -n -E 's/^[[:space:]]*quenta_module\(([A-Za-z0-9_]+).*/\1/p' "$root/$folder/CMakeLists.txt" | head -n 1 \
            | sed "s|^|$folder |"
    done)"
    local include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([A-Za-z0-9_]+)/'
    local -a dirs=()
    for folder in $(echo "$review_layers" | awk 'NF == 2 { print $1 }'); do
        [[ -d "$root/$folder" ]] && dirs+=("$root/$folder")
    done
    ((${#dirs[@]} > 0)) || return 0
    # One pass: every include line of the listed folders, judged by one awk program.
    find "${dirs[@]}" \( -name 'build*' -o -name '.git' -o -name '.cache' \) -prune -o -type f \
            \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print | sort | tr '\n' '\0' \
        | xargs -0 -r grep -nHE "$include_re" \
        | awk -v root="$root/" -v layers="$review_layers" -v prefixes="$prefixes" '
        function rank(l) { return l == "floor" ? 1 : l == "page" ? 2 : l == "roof" ? 3 : l == "above" ? 4 : 0 }
        BEGIN {
            n = split(layers, rows, "\n")
            for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) layer_of[f[1]] = f[2]
            n = split(prefixes, rows, "\n")
            for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) prefix_folder[f[2]] = f[1]
        }
        {
            rel = $0; sub("^" root, "", rel)
            at = index(rel, ":"); path = substr(rel, 1, at - 1); rest = substr(rel, at + 1)
            at = index(rest, ":"); lineno = substr(rest, 1, at - 1); content = substr(rest, at + 1)
            if (path ~ /\/(tests|bench|program)\//) next
            folder = ""
            for (d in layer_of) if (index(path, d "/") == 1) folder = d
            if (folder == "") next
            if (!match(content, /#[ \t]*include[ \t]*[<"][A-Za-z0-9_]+\//)) next
            target = substr(content, RSTART, RLENGTH); sub(/^#[ \t]*include[ \t]*[<"]/, "", target); sub(/\/$/, "", target)
            if (!(target in prefix_folder)) next
            other_folder = prefix_folder[target]
            if (other_folder == folder) next
            own = layer_of[folder]; other = layer_of[other_folder]
            if (rank(other) > rank(own))
                print path ":" lineno ": the " own " module includes a header of the " other " module " target " above it"
            else if (own == "page" && other == "page")
                print path ":" lineno ": the page module includes a header of the page module " target " beside it"
        }'
}

layer_rank() {
    case "$1" in floor) echo 1 ;; page) echo 2 ;; roof) echo 3 ;; above) echo 4 ;; *) echo 0 ;; esac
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
    # The review's layers: a folder of each layer from the table, its module and a source of it.
    layer_folder() {  # layer_folder <layer> [<nth>] : the nth listed folder of a layer with sources
        echo "$review_layers" | awk -v l="$1" 'NF == 2 && $2 == l { print $1 }' | while read -r f; do
            [[ -f "$work/tree/$f/CMakeLists.txt" ]] && compgen -G "$work/tree/$f/src/*.cpp" > /dev/null && echo "$f"
        done | sed -n "${2:-1}p"
    }
    module_of() { sed -n -E 's/^[[:space:]]*quenta_module\(([A-Za-z0-9_]+).*/\1/p' "$work/tree/$1/CMakeLists.txt" | head -n 1; }
    first_source() { (cd "$work/tree" && find "$1/src" -name '*.cpp' | sort | head -n 1); }
    local floor page other_page roof
    floor="$(layer_folder floor)"; page="$(layer_folder page)"; other_page="$(layer_folder page 2)"
    roof="$(layer_folder roof)"
    if [[ -n "$floor" && -n "$page" && -n "$other_page" && -n "$roof" ]]; then
        local floor_module page_module other_module roof_module_name outside_cmake outside_module page_test
        floor_module="$(module_of "$floor")"; page_module="$(module_of "$page")"
        other_module="$(module_of "$other_page")"; roof_module_name="$(module_of "$roof")"
        plant "$floor/CMakeLists.txt" "target_link_libraries($floor_module PRIVATE $page_module)"
        expect fail "the floor module $floor_module linking the page module $page_module"; unplant
        plant "$floor/CMakeLists.txt" "target_link_libraries($floor_module PRIVATE $roof_module_name)"
        expect fail "the floor module $floor_module linking the roof $roof_module_name"; unplant
        plant "$page/CMakeLists.txt" "target_link_libraries($page_module PRIVATE $roof_module_name)"
        expect fail "the page module $page_module linking the roof $roof_module_name"; unplant
        plant "$page/CMakeLists.txt" $'quenta_module_part('"$page_module"$' PlantedPart\n    SOURCES src/Planted.cpp\n    DEPENDS '"$other_module"$')'
        expect fail "a part of the page module $page_module depending on the page module $other_module"; unplant
        plant "$page/CMakeLists.txt" "target_link_libraries($page_module PRIVATE $floor_module)"
        expect pass "the page module $page_module linking the floor module $floor_module"; unplant
        plant "$floor/CMakeLists.txt" "target_link_libraries(PlantedTests PRIVATE $page_module $roof_module_name)"
        expect pass "a test target named in $floor/CMakeLists.txt linking pages and the roof"; unplant
        plant "$(first_source "$floor")" "#include <$page_module/Planted.h>"
        expect fail "a <$page_module/...> include in the floor source $(first_source "$floor")"; unplant
        plant "$(first_source "$page")" "#include <$other_module/Planted.h>"
        expect fail "a <$other_module/...> include in the page source $(first_source "$page")"; unplant
        plant "$(first_source "$page")" "#include <$floor_module/Planted.h>"
        expect pass "a <$floor_module/...> include in the page source $(first_source "$page")"; unplant
        page_test="$(cd "$work/tree" && find "$page/tests" -name '*.cpp' 2>/dev/null | sort | head -n 1)"
        if [[ -n "$page_test" ]]; then
            plant "$page_test" "#include <$other_module/Planted.h>"
            expect pass "a <$other_module/...> include in the test $page_test"; unplant
        fi
        outside_cmake="$(cd "$work/tree" && find . -name CMakeLists.txt -not -path '*/tests/*' -not -path '*/bench/*' \
            | sed 's|^\./||' | sort | while read -r f; do
                d="${f%/CMakeLists.txt}"
                echo "$review_layers" | awk -v f="$d" 'NF == 2 && $1 == f { found = 1 } END { exit !found }' && continue
                grep -qE '^quenta_module\([A-Za-z0-9_]+ (STATIC|SHARED|OBJECT)' "$f" && echo "$f" && break
            done)"
        outside_module="$(sed -n -E 's/^quenta_module\(([A-Za-z0-9_]+).*/\1/p' "$work/tree/$outside_cmake" | head -n 1)"
        plant "$outside_cmake" "target_link_libraries($outside_module PRIVATE $roof_module_name)"
        expect fail "the library $outside_module outside the layers linking the roof $roof_module_name"; unplant
    fi
    # A header under another module's include prefix.
    local prefix_holder prefix_name other_module_folder
    prefix_holder="$(cd "$work/tree" && find . -path '*/include/*/*.h' -not -path './include/*' | sed 's|^\./||' | sort | head -n 1)"
    if [[ -n "$prefix_holder" ]]; then
        prefix_name="${prefix_holder#*/include/}"; prefix_name="${prefix_name%%/*}"
        other_module_folder="$(cd "$work/tree" && find . -path '*/include/*/*.h' -not -path './include/*' \
            -not -path "./${prefix_holder%%/include/*}/*" | sed 's|^\./||; s|/include/.*||' | sort | head -n 1)"
        mkdir -p "$work/tree/$other_module_folder/include/$prefix_name"
        echo '#pragma once' > "$work/tree/$other_module_folder/include/$prefix_name/PlantedPrefix.h"
        expect fail "a header of $other_module_folder/ under the include prefix $prefix_name/ of ${prefix_holder%%/include/*}/"
        rm "$work/tree/$other_module_folder/include/$prefix_name/PlantedPrefix.h"
        rmdir "$work/tree/$other_module_folder/include/$prefix_name" 2>/dev/null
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
