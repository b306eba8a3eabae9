# Sourced by CI and scripts/test-fresh.sh: fresh Debian roots, as a newcomer's machine has
# nothing but the base system, git and ca-certificates. Each release's minimal root is made
# once a run with debootstrap from the machine's own Debian mirror; every root is a copy of it
# with a clone of the commit under test in /root/quorvel. Only what saves time comes in from
# outside: apt's downloaded archives, and the Qt for Windows build and the libraries built for
# it (scripts/windows/windows-deps.sh) and for WebAssembly (scripts/web/wasm-deps.sh) kept
# between runs. Defines fresh_begin, fresh_make,
# fresh_run and fresh_end (and the fresh_ helpers they use, the processor accounting among them);
# the clone is of the repo this file lies in. Needs root; QUORVEL_CACHE may name the cache kept
# between runs.
FRESH_WORK=${FRESH_WORK:-}
FRESH_CGROUP=${FRESH_CGROUP:-}
FRESH_KEEP=${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}

# The first Debian mirror the machine's apt sources name for bookworm, one-line or deb822.
fresh_mirror() {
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
    done | head -1
}

# Where this run's roots go, and their removal at exit, whatever happened.
fresh_begin() {
    [[ -n $FRESH_WORK ]] && return 0
    source "$(dirname "${BASH_SOURCE[0]}")/apt.sh"
    apt_install_missing debootstrap git
    FRESH_WORK=$(mktemp -d /var/tmp/quorvel-fresh.XXXXXX)
    export FRESH_WORK
    fresh_cgroup_begin
    trap 'fresh_end' EXIT
    trap 'exit 130' INT TERM
}

# The processes running inside root $1, or only those named $2.
fresh_pids() {
    local proc
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$1" ]] || continue
        [[ -z ${2:-} || $(cat "$proc/comm" 2>/dev/null) == "$2" ]] && echo "${proc#/proc/}"
    done
    return 0
}

# Ends whatever still runs inside root $1.
fresh_end_inside() {
    local pid
    for pid in $(fresh_pids "$1"); do kill -9 "$pid" 2>/dev/null || true; done
    return 0
}

# What is mounted in root $1, itself included.
fresh_mounts() { findmnt -rn -o TARGET | awk -v root="$1" '$0 == root || index($0, root "/") == 1'; }

# Unmounts what is mounted in root $1, deepest first, keeps the archives apt downloaded there,
# and removes it.
fresh_remove() {
    local root=$1 target
    fresh_end_inside "$root"
    sleep 1
    for target in $(fresh_mounts "$root" | sort -r); do
        umount "$target" 2>/dev/null || umount -l "$target" || true
    done
    if [[ -n $(fresh_mounts "$root") ]]; then
        echo "FAIL: still mounted in $root"
        return 1
    fi
    # Linked, not copied: unmounted, the root is on the same file system again.
    if [[ -f $root.release ]]; then
        cp -n -l "$root"/var/cache/apt/archives/*.deb "$FRESH_KEEP/apt-archives/$(cat "$root.release")/" \
            2>/dev/null || true
        rm -f "$root.release"
    fi
    rm -rf --one-file-system "$root"
}

fresh_end() {
    local root status=0
    fresh_cgroup_end
    [[ -n $FRESH_WORK && -d $FRESH_WORK ]] || return 0
    for root in "$FRESH_WORK"/*/; do
        [[ -d $root ]] && { fresh_remove "${root%/}" || status=1; }
    done
    rm -rf --one-file-system "$FRESH_WORK" || status=1
    return $status
}

# The minimal root of release $1 (bookworm or trixie), made once a run; prints its path.
fresh_template() {
    local release=$1 template=$FRESH_WORK/template-$1 mirror file keyring
    exec {lock}>"$FRESH_WORK/template-$release.lock"
    flock "$lock"
    if [[ ! -f $template.done ]]; then
        mirror=$(fresh_mirror)
        [[ -n $mirror ]] || { echo "FAIL: the apt sources name no Debian mirror" >&2; return 1; }
        mkdir -p "$FRESH_KEEP/apt-archives/$release"
        debootstrap --variant=minbase --include=git,ca-certificates \
            --cache-dir="$FRESH_KEEP/apt-archives/$release" "$release" "$template" "$mirror" \
            >"$template.log" 2>&1 || { tail -n 30 "$template.log" >&2; return 1; }
        # The machine's sources for that mirror, for this release, where the root has the
        # keyrings they name.
        rm -f "$template/etc/apt/sources.list"
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*; do
            [[ -f $file ]] && grep -qF "$mirror" "$file" || continue
            for keyring in $(sed -n 's/^Signed-By: *//p; s/.*signed-by=\([^] ]*\).*/\1/p' "$file"); do
                [[ -f $template$keyring ]] || continue 2
            done
            sed "s/\bbookworm\b/$release/g" "$file" >"$template$file"
        done
        # The certificate authorities the machine trusts besides Debian's own (a company's
        # proxy, say), so that the root reaches over HTTPS what the machine reaches (npm's
        # registry), as a newcomer's machine on the same network would.
        if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
            cp /usr/local/share/ca-certificates/*.crt "$template/usr/local/share/ca-certificates/"
            chroot "$template" update-ca-certificates >/dev/null
        fi
        touch "$template.done"
    fi
    exec {lock}>&-
    echo "$template"
}

# Makes root $1 of release $2 from its minimal root, with a clone of the commit under test.
fresh_make() {
    local name=$1 release=$2 repo root template
    repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    root=$FRESH_WORK/$name
    template=$(fresh_template "$release")
    mkdir "$root"
    cp -a "$template/." "$root/"
    # Each root has archives of its own, since apt locks the folder while it downloads; linked
    # before the root is a mount of its own, across which no link goes.
    echo "$release" >"$root.release"
    cp -l "$FRESH_KEEP/apt-archives/$release"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null ||
        true
    # A mount point of its own, so that a test may make its mounts private there.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    local kept
    for kept in qt-windows windows-deps wasm-deps; do
        mkdir -p "$FRESH_KEEP/$kept" "$root/root/.cache/quorvel/$kept"
        mount --bind "$FRESH_KEEP/$kept" "$root/root/.cache/quorvel/$kept"
    done
    git clone -q "$repo" "$root/root/quorvel"
    git -C "$root/root/quorvel" checkout -q --detach "$(git -C "$repo" rev-parse HEAD)"
}

# Runs command $2 (a bash command line) in the clone in root $1, as root with a clean
# environment; the variables that follow are set for it. FRESH_TIMEOUT: seconds it may take.
fresh_run() {
    local name=$1 command=$2
    shift 2
    ${FRESH_TIMEOUT:+timeout -k 10 "$FRESH_TIMEOUT"} chroot "$FRESH_WORK/$name" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin ${CI:+CI=$CI} "$@" \
        bash -c "cd /root/quorvel && $command"
}

# Processor time. A daemon a stage starts (Xvfb, D-Bus, Orca, the wine server) leaves its parent
# for init, where no wait of ours counts it; a cgroup keeps every process it started, wherever
# it went. So the run gets a cgroup v2 of its own, which this shell joins, and each stage one
# below it; where none can be made, the shell's own count of the children it waited for stands
# in, without such daemons.
fresh_cgroup_begin() {
    local mount own
    mount=$(findmnt -rn -t cgroup2 -o TARGET 2>/dev/null | head -1)
    own=$(sed -n 's/^0:://p' /proc/self/cgroup)
    [[ -n $mount && -n $own ]] || return 0
    FRESH_CGROUP=$mount${own%/}/$(basename "$FRESH_WORK")
    if mkdir "$FRESH_CGROUP" 2>/dev/null && echo $BASHPID >"$FRESH_CGROUP/cgroup.procs" 2>/dev/null; then
        export FRESH_CGROUP
    else
        rmdir "$FRESH_CGROUP" 2>/dev/null || true
        FRESH_CGROUP=
    fi
}

# Leaves the run's cgroup for the one the shell came from, ending what still runs in it and in
# the stages' cgroups that a daemon kept (one that was still saving its state when its stage
# ended, as the wine server does, is left to finish until then).
fresh_cgroup_end() {
    local cgroup
    [[ -n $FRESH_CGROUP && -d $FRESH_CGROUP ]] || return 0
    echo $BASHPID >"$(dirname "$FRESH_CGROUP")/cgroup.procs" 2>/dev/null || true
    for cgroup in "$FRESH_CGROUP"/*/ "$FRESH_CGROUP"; do
        [[ -d $cgroup ]] || continue
        [[ -f $cgroup/cgroup.kill ]] && echo 1 >"$cgroup/cgroup.kill" 2>/dev/null
        for _ in 1 2 3 4 5; do rmdir "$cgroup" 2>/dev/null && break; sleep 1; done
    done
    return 0
}

# Writes into file $1 the user and system processor seconds, as "USER SYSTEM", of cgroup $2, or
# with none, of the children this shell waited for (read here, as a pipe's fork has none).
fresh_times() {
    if [[ -n ${2:-} ]]; then
        awk '$1 == "user_usec" { u = $2 } $1 == "system_usec" { s = $2 }
             END { printf "%.1f %.1f\n", u / 1e6, s / 1e6 }' "$2/cpu.stat" >"$1"
    else
        times >"$1"
        awk 'NR == 2 { gsub(/s/, ""); split($1, u, "m"); split($2, s, "m")
                       printf "%.1f %.1f\n", u[1] * 60 + u[2], s[1] * 60 + s[2] }' "$1" >"$1.new"
        mv "$1.new" "$1"
    fi
}

# Runs command $2... as stage $1 and prints its wall, user and system seconds; returns its exit.
fresh_account() {
    local name=$1 start=$SECONDS status=0 cgroup= times user system
    shift
    if [[ -n $FRESH_CGROUP ]]; then
        cgroup=$FRESH_CGROUP/$name
        mkdir "$cgroup" 2>/dev/null || cgroup=
    fi
    times=$(mktemp)
    (
        [[ -n $cgroup ]] && echo $BASHPID >"$cgroup/cgroup.procs"
        status=0
        "$@" || status=$?
        [[ -n $cgroup ]] || fresh_times "$times"
        exit $status
    ) || status=$?
    if [[ -n $cgroup ]]; then
        fresh_times "$times" "$cgroup"
        rmdir "$cgroup" 2>/dev/null || true
    fi
    read -r user system <"$times"
    rm -f "$times"
    echo "=== $name: $((SECONDS - start)) s wall, $user s user, $system s system, exit $status"
    return $status
}
