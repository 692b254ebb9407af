# shellcheck shell=bash
# Sourced by the scripts that install Debian packages. apt runs as root (through sudo otherwise),
# its output goes to a log shown only when it fails, and another apt at work (an unattended
# upgrade on a fresh machine, a second terminal) is waited for instead of failing at once.

# Long enough for an unattended upgrade over a slow mirror.
apt_lock_timeout=900

apt_sudo=()
[ "$(id -u)" -eq 0 ] || apt_sudo=(sudo)

# apt_get ARGS...: one apt-get call. apt waits for dpkg's lock itself (DPkg::Lock::Timeout); the
# package lists' and the download cache's locks it does not wait for, so the call is tried again
# while another apt holds them.
apt_get() {
  local log status said="" deadline=$((SECONDS + apt_lock_timeout))
  log="$(mktemp)"
  while :; do
    status=0
    "${apt_sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
      apt-get -q -o DPkg::Lock::Timeout="$apt_lock_timeout" "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] && [ "$SECONDS" -lt "$deadline" ] && grep -q '^E: Could not get lock' "$log"; then
      [ -n "$said" ] || echo "Waiting for another apt to finish" >&2
      said=1
      sleep 5
      continue
    fi
    break
  done
  [ "$status" -eq 0 ] || cat "$log" >&2
  rm -f "$log"
  return "$status"
}

# apt_install PACKAGE...: the package lists fetched again, then the packages, without recommends.
apt_install() {
  apt_get update
  apt_get install -y --no-install-recommends "$@"
}
