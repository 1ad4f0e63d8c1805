# Sourced by the build scripts: the compiler cache under $HOME when ccache is installed.
# Paths are hashed relative to the checkout, so another clone or work tree of the project
# reuses the same cache entries. QUENTA_LAUNCHER holds the CMake arguments that turn it on.
QUENTA_LAUNCHER=()
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
  # The precompiled headers are 80-220 MB each and every object that uses one hashes it: the
  # inode cache keeps each file's hash, so a cache hit costs milliseconds, not a second.
  export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
  QUENTA_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # rcc writes each resource file's modification time into its output, and a fresh clone's
  # files are all new: the time of the checked-out commit instead makes every clone of one
  # commit write the same resource sources, which the cache then serves.
  if [ -z "${QT_RCC_SOURCE_DATE_OVERRIDE:-}" ] && commit_time=$(git log -1 --format=%ct 2>/dev/null); then
    export QT_RCC_SOURCE_DATE_OVERRIDE="$commit_time"
  fi
fi
