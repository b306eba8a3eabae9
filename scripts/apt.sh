# Sourced by the set-up, package and test scripts: installs from apt what is missing.
APT_SUDO=()
[[ $(id -u) -eq 0 ]] || APT_SUDO=(sudo)
APT_LISTS_FRESH=no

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
