# Sourced by the scripts of the gate's second release: the Debian releases the project supports,
# which one this system is, and the package archive it installs from.
supported_releases=(bookworm trixie)

this_release() { (. /etc/os-release && echo "${VERSION_CODENAME:-}"); }

# The supported release that this one is not (with two supported, the other one).
other_release() {
  local here r
  here=$(this_release)
  for r in "${supported_releases[@]}"; do
    if [ "$r" != "$here" ]; then echo "$r"; return; fi
  done
}

# The URI of the Debian archive in this system's apt sources (the deb822 files of container and
# cloud images first, then the one-line lists of the installer), security archive aside.
# APT_ETC points elsewhere to read another system's files.
debian_archive() {
  local etc=${APT_ETC:-/etc/apt} uri=
  shopt -s nullglob
  local deb822=("$etc"/sources.list.d/*.sources) one_line=("$etc"/sources.list "$etc"/sources.list.d/*.list)
  shopt -u nullglob
  if [ ${#deb822[@]} -gt 0 ]; then
    uri=$(awk -v RS= '
      { types = ""; uris = ""; n = split($0, line, "\n")
        for (i = 1; i <= n; i++) {
          if (line[i] ~ /^Types:/) types = line[i]
          if (line[i] ~ /^URIs:/) { uris = line[i]; sub(/^URIs:[ \t]*/, "", uris) }
        }
        if (types ~ /[: \t]deb([ \t]|$)/ && uris ~ /\/debian/ && uris !~ /security/) {
          split(uris, u, /[ \t]+/); print u[1]; exit
        } }' "${deb822[@]}")
  fi
  if [ -z "$uri" ] && [ ${#one_line[@]} -gt 0 ]; then
    uri=$(grep -hE '^[[:space:]]*deb[[:space:]]' "${one_line[@]}" 2>/dev/null | grep '/debian' | grep -v security |
          sed -E 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\2/' | head -n1 || true)
  fi
  echo "$uri"
}

# Runs a command in a mount namespace of its own, whose mounts are seen nowhere else. Inside a
# chroot "/" is no mount point and cannot be made private: the mounts are then undone by their
# maker's own clean-up alone.
in_mount_namespace() {
  local propagation=private
  unshare --mount --propagation private true 2>/dev/null || propagation=unchanged
  unshare --mount --propagation "$propagation" "$@"
}
