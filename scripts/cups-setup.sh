#!/usr/bin/env bash
# Brings up a CUPS print server with two PDF queues for the printing tests, and prints the folder
# the PDFs land in. Prints nothing (and says why on stderr) when that cannot be done; the tests
# that need a printer then skip, the rest still run.
#   corvelle-pdf     the default printer; every job becomes a PDF in the printed folder
#   corvelle-closed  a queue that refuses every job, for the failure report
#   corvelle-paused  a queue that takes jobs but holds them, as a paused printer does
# Never fails: ./test goes on either way.
set -uo pipefail

PDF_DIR="${CORVELLE_PDF_DIR:-/var/spool/corvelle-pdf}"
QUEUE=corvelle-pdf
CLOSED_QUEUE=corvelle-closed
PAUSED_QUEUE=corvelle-paused
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd

say() { echo "cups-setup: $*" >&2; }

server_up() { lpstat -r 2>/dev/null | grep -q "is running"; }

start_server() {
    server_up && return 0
    if [[ "$(id -u)" -ne 0 ]]; then
        say "cupsd is not running, and only root may start it here"
        return 1
    fi
    # No service manager on CI: run the daemon directly; it detaches itself. Another test run
    # may be starting one at the same moment, so whichever comes up will do.
    mkdir -p /run/cups
    cupsd 2>/dev/null
    for _ in $(seq 50); do
        server_up && return 0
        sleep 0.2
    done
    say "cupsd did not come up"
    return 1
}

# cups-pdf reads /etc/cups/cups-pdf-NAME.conf for a queue whose device is cups-pdf:/NAME, so these
# queues get their own output folder without touching the system's PDF printer. Label 1 puts
# job_N- in front of the job's name, which keeps equal names apart. No comments in the file:
# cups-pdf takes them for settings.
write_instance_config() {
    mkdir -p "$PDF_DIR" && chmod 1777 "$PDF_DIR" || return 1
    local config=/etc/cups/cups-pdf-corvelle.conf
    local wanted
    wanted="$(printf 'Out %s\nAnonDirName %s\nLabel 1\nTitlePref 1' "$PDF_DIR" "$PDF_DIR")"
    [[ -f "$config" && "$(cat "$config")" == "$wanted" ]] && return 0
    echo "$wanted" >"$config"
}

# Queues already set up are left alone: another test run may be printing on them.
add_queues() {
    if ! lpoptions -p "$QUEUE" 2>/dev/null | grep -q "pdftops-renderer=pdftocairo"; then
        # The default renderer turns the text into Type 3 glyphs without their characters;
        # pdftocairo keeps the text readable by pdftotext.
        lpadmin -p "$QUEUE" -E -v cups-pdf:/corvelle -P "$PPD" \
            -o pdftops-renderer-default=pdftocairo 2>/dev/null || return 1
    fi
    if ! lpstat -d 2>/dev/null | grep -q ": $QUEUE\$"; then
        lpadmin -d "$QUEUE" 2>/dev/null || return 1
    fi
    if ! lpstat -a "$CLOSED_QUEUE" 2>/dev/null | grep -q "not accepting"; then
        lpadmin -p "$CLOSED_QUEUE" -E -v cups-pdf:/corvelle -P "$PPD" 2>/dev/null || return 1
        cupsreject -r "closed for the printing tests" "$CLOSED_QUEUE" || return 1
    fi
    if ! lpstat -p "$PAUSED_QUEUE" 2>/dev/null | grep -q "disabled"; then
        lpadmin -p "$PAUSED_QUEUE" -E -v cups-pdf:/corvelle -P "$PPD" 2>/dev/null || return 1
        cupsdisable -r "paused for the printing tests" "$PAUSED_QUEUE" || return 1
    fi
}

main() {
    if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null || [[ ! -f "$PPD" ]]; then
        say "CUPS or its PDF printer is not installed; the printing tests will skip"
        return 0
    fi
    start_server || { say "no print server; the printing tests will skip"; return 0; }
    if [[ "$(id -u)" -ne 0 ]]; then
        # Only root can add queues; the ones already there may do.
        lpstat -p "$QUEUE" >/dev/null 2>&1 && [[ -d "$PDF_DIR" ]] && echo "$PDF_DIR"
        return 0
    fi
    if ! write_instance_config || ! add_queues; then
        say "could not set up the PDF queues; the printing tests will skip"
        return 0
    fi
    echo "$PDF_DIR"
}

main
exit 0
