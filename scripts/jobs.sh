# Sourced by the scripts: how many jobs a build runs at once, from HACKMIRE_JOBS (default: every
# core), so that a shared machine can hold the scripts back.
hackmire_jobs=${HACKMIRE_JOBS:-$(nproc)}
case "$hackmire_jobs" in
  '' | *[!0-9]* | 0)
    echo "HACKMIRE_JOBS must be a whole number of jobs, at least 1; got \"$hackmire_jobs\"" >&2
    exit 2
    ;;
esac
