# The project's own C++ sources, for the checkers. Usage: source it, then
#   sources TOOL PATTERN...   fills the array files, sorted, or says there are none and exits 1
sources() {
    local tool=$1 pattern name=()
    shift
    for pattern in "$@"; do
        name+=(${name[@]:+-o} -name "$pattern")
    done
    mapfile -t files < <(find board platform painter desktop ui app tests bench "${name[@]}" 2>/dev/null | sort)
    if ((${#files[@]} == 0)); then
        echo "$tool: no C++ sources found under $PWD" >&2
        exit 1
    fi
}
