# Sourced by the setup scripts: installs the Debian packages named that are not installed yet, as
# root or through sudo, and nothing when all are there.
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

not_installed() {  # prints the packages of "$@" that dpkg does not have installed
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

install_missing() {  # install_missing WHO PACKAGE...: WHO names the script in its messages
  local who=$1 missing
  shift
  missing=$(not_installed "$@")
  [ -n "$missing" ] || return 0
  echo "$who: installing" $missing
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  # shellcheck disable=SC2086  # one word per package
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends $missing >/dev/null
}
