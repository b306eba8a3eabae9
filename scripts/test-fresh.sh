#!/usr/bin/env bash
# Runs the README's two commands as a newcomer would, on a fresh Debian 12: a minimal root made
# with debootstrap from the machine's own Debian mirror, with git and ca-certificates added and
# the machine's apt sources copied in, and in it, in a clone of the commit under test, as root
# with a clean environment: scripts/run.sh must build and start the program (still running after
# 20 s), then scripts/test.sh must pass. The root and everything mounted in it go at the end,
# whatever happened. Needs root.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/apt.sh"
apt_install_missing debootstrap git

last=$SECONDS
lap() {
    echo "=== fresh Debian 12, $1: $((SECONDS - last)) s"
    last=$SECONDS
}

# The first Debian mirror the machine's apt sources name for bookworm, one-line or deb822.
debian_mirror() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        awk '$1 == "deb" { sub(/^deb +(\[[^]]*\] +)?/, "")
                           if ($2 == "bookworm") { print $1; exit } }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk 'BEGIN { RS = "" }
             /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && /(^|\n)Suites:[^\n]*[ \t]bookworm([ \t]|\n|$)/ {
                 if (match($0, /(^|\n)URIs:[ \t]*[^ \t\n]+/)) {
                     uri = substr($0, RSTART, RLENGTH); sub(/^\n?URIs:[ \t]*/, "", uri)
                     print uri; exit
                 }
             }' "$file"
    done
}
mirror=$(debian_mirror | head -1)
[[ -n $mirror ]] || { echo "FAIL: the apt sources name no Debian 12 mirror"; exit 1; }

fresh=$(mktemp -d /var/tmp/quorvel-fresh.XXXXXX)
mounts=()
# Ends whatever still runs inside the root.
end_inside() {
    local proc
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$fresh" ]] &&
            kill -9 "${proc#/proc/}" 2>/dev/null
    done
    return 0
}
# Then unmounts in reverse order and removes the root.
cleanup() {
    local i
    end_inside
    sleep 1
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
    done
    if findmnt -rn -o TARGET | grep -q "^$fresh"; then
        echo "FAIL: still mounted in $fresh"
        return 1
    fi
    rm -rf --one-file-system "$fresh"
}
trap 'cleanup' EXIT
trap 'exit 130' INT TERM
mount_in() {
    mount "$@"
    mounts+=("${!#}")
}

# The root a mount point of its own, so that a test may make its mounts private there.
mount_in --bind "$fresh" "$fresh"
debootstrap --variant=minbase --include=git,ca-certificates bookworm "$fresh" "$mirror" \
    >"$fresh.log" 2>&1 || { tail -n 30 "$fresh.log"; rm -f "$fresh.log"; exit 1; }
rm -f "$fresh.log"
# The machine's sources for that mirror, where the new root has the keyrings they name.
rm -f "$fresh/etc/apt/sources.list"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*; do
    [[ -f $file ]] && grep -qF "$mirror" "$file" || continue
    for keyring in $(sed -n 's/^Signed-By: *//p; s/.*signed-by=\([^] ]*\).*/\1/p' "$file"); do
        [[ -f $fresh$keyring ]] || continue 2
    done
    cp "$file" "$fresh$file"
done
mount_in -t proc proc "$fresh/proc"
mount_in -t sysfs sysfs "$fresh/sys"
mount_in --bind /dev "$fresh/dev"
mount_in --bind /dev/pts "$fresh/dev/pts"
mount_in -t tmpfs -o mode=1777 tmpfs "$fresh/dev/shm"
git clone -q "$repo" "$fresh/root/quorvel"
git -C "$fresh/root/quorvel" checkout -q --detach "$(git -C "$repo" rev-parse HEAD)"
lap "root made"

inside=(chroot "$fresh" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
status=0

# run.sh ends by exec'ing the program, so its process becomes the program once it is built.
"${inside[@]}" QT_QPA_PLATFORM=offscreen bash -c 'cd /root/quorvel && exec bash scripts/run.sh' &
run=$!
deadline=$((SECONDS + 2400))
while kill -0 "$run" 2>/dev/null && [[ $(cat "/proc/$run/comm" 2>/dev/null) != quorvel ]] &&
    ((SECONDS < deadline)); do
    sleep 1
done
if [[ $(cat "/proc/$run/comm" 2>/dev/null) == quorvel ]]; then
    lap "run.sh: packages and build"
    sleep 20
    if [[ $(cat "/proc/$run/comm" 2>/dev/null) == quorvel ]]; then
        echo "run.sh started the program, and it is still running after 20 s"
    else
        echo "FAIL: the program that run.sh started ended within 20 s"
        status=1
    fi
else
    echo "FAIL: run.sh did not start the program"
    status=1
fi
end_inside
wait "$run" 2>/dev/null || true

if ! timeout -k 10 3600 "${inside[@]}" bash -c 'cd /root/quorvel && bash scripts/test.sh'; then
    echo "FAIL: scripts/test.sh did not pass on a fresh Debian 12"
    status=1
fi
lap "test.sh: packages, build and tests"
exit $status
