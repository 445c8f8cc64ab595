# Sourced by the build scripts: the caches kept outside the clone, shared by every clone of this user.
# The compiler cache sees paths relative to the clone, so a fresh clone elsewhere hits it too.
kestrin_cache=${XDG_CACHE_HOME:-$HOME/.cache}/orvane-kestrin
export CCACHE_DIR=$kestrin_cache/ccache
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Lines kept when ccache runs in a clone whose checkout time differs: headers are compared by content.
export CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime
mkdir -p "$CCACHE_DIR"
