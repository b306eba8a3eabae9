# Sourced by the packaging scripts for their --check-reproducible. Defines check_reproducible.
# Needs nothing from its caller.

# check_reproducible ROOT SCRIPT [KEPT...]: runs ROOT/SCRIPT (a path inside the repo ROOT), which
# puts its files into QUORVEL_DIST (dist/ by default), with umask 022 in UTC; then again from a
# copy of the sources in a folder of another name, whose files bear the time of the copy, with
# another time zone and umask, and with the folders KEPT (paths inside the repo: the libraries
# the first build used, which are not built again) copied over; and compares what the two put
# there byte for byte. Returns 1 when any file differs.
check_reproducible() {
    local root=$1 script=$2 first=${QUORVEL_DIST:-$1/dist} second copy kept file status=0
    shift 2
    second=$(mktemp -d)
    # The copy goes when the script ends, whatever happened.
    trap "rm -rf '$second'" EXIT
    (umask 022 && TZ=UTC bash "$root/$script")
    copy=$second/a-much-longer-folder-name/quorvel
    mkdir -p "$copy"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 cp --parents -t "$copy")
    for kept in "$@"; do
        mkdir -p "$(dirname "$copy/$kept")"
        cp -a "$root/$kept" "$copy/$kept"
    done
    (umask 002 && TZ=Pacific/Kiritimati QUORVEL_DIST=$second/dist bash "$copy/$script")
    for file in "$second"/dist/*; do
        if cmp -s "$file" "$first/$(basename "$file")"; then
            echo "reproducible: $(basename "$file") $(sha256sum <"$file" | cut -c1-16)"
        else
            echo "NOT reproducible: $(basename "$file")"
            status=1
        fi
    done
    return $status
}
