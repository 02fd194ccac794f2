# The case runner of the build checks' self-tests, sourced by them:
#   expect <case> <exit code> [texts the output must hold...]
# runs the script's run_check and counts a failure in $failures when the
# exit code or the output is not as wanted.
expect() {
    name=$1 wanted=$2
    shift 2
    output=$(run_check)
    code=$?
    if [ "$code" -ne "$wanted" ]; then
        echo "FAIL $name: exit $code, expected $wanted"; echo "$output"; failures=$((failures + 1))
        return
    fi
    for text in "$@"; do
        if ! echo "$output" | grep -qF -- "$text"; then
            echo "FAIL $name: output lacks \"$text\""; echo "$output"; failures=$((failures + 1))
            return
        fi
    done
    echo "ok   $name"
}
