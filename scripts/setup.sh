# Shared by scripts/play and scripts/test: installs the Debian packages the build needs
# when any is missing. Sourced, not run.

ORBITFALL_PACKAGES="build-essential cmake pkg-config clang libclang-rt-14-dev lld \
libsdl2-dev libgl1-mesa-dev libegl-dev libgl1-mesa-dri libopenjp2-7-dev \
libogg-dev libvorbis-dev libfreetype-dev fonts-dejavu-core \
libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xfonts-base ninja-build"

orbitfall_install_packages() {
    local missing=()
    local package
    for package in $ORBITFALL_PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ORBITFALL_JOBS caps the parallel jobs on a shared machine; by default every processor.
orbitfall_jobs() {
    if [ -n "${ORBITFALL_JOBS:-}" ]; then
        echo "$ORBITFALL_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

# Configures a build folder for Ninja: it runs the data's many small tool steps without a make
# and a message process around each, and keeps both cores busy across targets, where the make
# files CMake writes built a fifth slower on two cores. A folder once configured for make files
# is configured afresh (its cache names the generator, which CMake will not change in place).
orbitfall_configure() {
    local build="$1"
    shift
    if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" "$build/CMakeCache.txt"; then
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
    cmake -G Ninja -B "$build" "$@"
}
