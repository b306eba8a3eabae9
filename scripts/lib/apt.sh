# Sourced by the set-up, package and test scripts: installs from apt what is missing. Defines
# apt_install_missing, apt_add_architecture, apt_source, apt_source_version and
# apt_gmp_mpfr_licences, and x11_packages,
# what the X sessions of x11-session.sh need. Needs nothing from its caller; uses sudo when not
# run as root.
APT_SUDO=()
[[ $(id -u) -eq 0 ]] || APT_SUDO=(sudo)
APT_LISTS_FRESH=no
# What the X sessions of x11-session.sh need: here, so that a script that only installs them
# need not source the session.
x11_packages=(xvfb openbox xdotool xclip wmctrl x11-utils imagemagick procps)

# Lets packages of another architecture (arm64, i386) install beside the machine's own.
apt_add_architecture() {
    dpkg --print-foreign-architectures | grep -qx "$1" && return 0
    "${APT_SUDO[@]}" dpkg --add-architecture "$1"
    APT_LISTS_FRESH=no
}

# Installs those of the packages that are not installed yet, reading the lists once a run.
apt_install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    if [[ $APT_LISTS_FRESH == no ]]; then
        "${APT_SUDO[@]}" apt-get update -q
        APT_LISTS_FRESH=yes
    fi
    DEBIAN_FRONTEND=noninteractive "${APT_SUDO[@]}" apt-get install -y -q \
        --no-install-recommends "${missing[@]}"
}

# A private apt configuration in $1/apt with the deb-src entries of the system's sources, so
# that the system's lists stay untouched; set up and read once.
apt_source_lists() {
    local apt=$1/apt list
    [[ -f $apt/apt.conf ]] && return 0
    mkdir -p "$apt/lists/partial" "$apt/sources.list.d"
    for list in /etc/apt/sources.list.d/*.sources; do
        [[ -e $list ]] && sed 's/^Types: deb$/Types: deb-src/' "$list" \
            >"$apt/sources.list.d/$(basename "$list")"
    done
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    else
        : >"$apt/sources.list"
    fi
    cat >"$apt/apt.conf.new" <<CONF
Dir::State::Lists "$apt/lists";
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
CONF
    APT_CONFIG=$apt/apt.conf.new apt-get update -q >&2
    mv "$apt/apt.conf.new" "$apt/apt.conf"
}

# Unpacks Debian's source package $2 into folder $1 (once) and prints the source tree's path.
apt_source() {
    local work=$1 package=$2
    apt_source_lists "$work"
    ls -d "$work/$package"-*/ 2>/dev/null | head -1 | grep . ||
        (cd "$work" && APT_CONFIG=$work/apt/apt.conf apt-get source -q "$package" >&2 &&
            ls -d "$work/$package"-*/ | head -1)
}

# The version of Debian's source package $2 that apt_source in folder $1 unpacks.
apt_source_version() {
    apt_source_lists "$1"
    APT_CONFIG=$1/apt/apt.conf apt-get source --print-uris -qq "$2" |
        sed -n "s/.* $2_\(.*\)\.dsc .*/\1/p"
}

# The licences of GMP and MPFR, unpacked by apt_source into folder $1, copied into folder $2,
# with SOURCES.txt there naming the Debian source packages they came from.
apt_gmp_mpfr_licences() {
    local gmp mpfr
    gmp=$(apt_source "$1" gmp)
    mpfr=$(apt_source "$1" mpfr4)
    mkdir -p "$2"
    cp "$gmp/debian/copyright" "$2/gmp-copyright.txt"
    cp "$gmp/COPYING.LESSERv3" "$2/gmp-COPYING.LESSERv3.txt"
    cp "$gmp/COPYINGv3" "$2/gmp-COPYINGv3.txt"
    cp "$mpfr/debian/copyright" "$2/mpfr-copyright.txt"
    cp "$mpfr/COPYING.LESSER" "$2/mpfr-COPYING.LESSER.txt"
    {
        echo "GMP: Debian source package gmp" \
            "$(dpkg-parsechangelog -l "$gmp/debian/changelog" -SVersion)"
        echo "MPFR: Debian source package mpfr4" \
            "$(dpkg-parsechangelog -l "$mpfr/debian/changelog" -SVersion)"
    } >"$2/SOURCES.txt"
}
