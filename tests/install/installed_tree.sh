# Checks an installed tree: check_installed_tree ROOT PREFIX, where ROOT/PREFIX holds bin/ and
# share/. Prints what is wrong and returns non-zero when anything is.
APP_ID=org.corvelle.Corvelle
ICONS=(apps/$APP_ID mimetypes/text-x-corvelle-script mimetypes/application-x-corvelle-protected)
ICON_SIZES=(16 22 24 32 48 64 128 256)

# The files the tree must hold, relative to the prefix.
expected_files() {
    echo bin/corvelle
    echo lib/corvelle/libcorvelle-printing.so
    echo lib/corvelle/libcorvelle-sound.so
    echo share/applications/$APP_ID.desktop
    echo share/metainfo/$APP_ID.metainfo.xml
    echo share/mime/packages/corvelle.xml
    echo share/man/man1/corvelle.1.gz
    echo share/doc/corvelle/copyright
    echo share/doc/corvelle/examples/tour.qvx
    local medium
    for medium in chime.wav landscape.jpg tune.mid; do
        echo share/doc/corvelle/examples/media/$medium
    done
    local icon size
    for icon in "${ICONS[@]}"; do
        echo "share/icons/hicolor/scalable/${icon%%/*}/${icon##*/}.svg"
        for size in "${ICON_SIZES[@]}"; do
            echo "share/icons/hicolor/${size}x${size}/${icon%%/*}/${icon##*/}.png"
        done
    done
}

fail() {
    echo "FAIL: $*" >&2
    return 1
}

check_installed_tree() {
    local root="$1" prefix="$2"
    local top="$root$prefix" status=0 file
    # Exactly the expected files, nothing missing and nothing else.
    diff <(expected_files | sort) <(cd "$top" && find . -type f | sed 's|^\./||' | sort) >&2 ||
        { fail "the installed files differ from the expected list (< expected, > installed)"; status=1; }
    [[ -x "$top/bin/corvelle" ]] || { fail "bin/corvelle is not executable"; status=1; }

    desktop-file-validate "$top/share/applications/$APP_ID.desktop" ||
        { fail "desktop-file-validate"; status=1; }
    grep -qx 'MimeType=text/x-corvelle-script;application/x-corvelle-protected;' \
        "$top/share/applications/$APP_ID.desktop" || { fail "desktop entry MimeType="; status=1; }
    appstreamcli validate --no-net "$top/share/metainfo/$APP_ID.metainfo.xml" ||
        { fail "appstreamcli validate"; status=1; }

    # The file types as a desktop sees them once shared-mime-info has read the XML.
    local share mime
    share="$(mktemp -d)"
    mime="$share/mime"
    mkdir -p "$mime/packages" && cp "$top/share/mime/packages/corvelle.xml" "$mime/packages/"
    if XDG_DATA_DIRS="$share" update-mime-database "$mime" 2>&1 | grep . >&2; then
        fail "update-mime-database complained"; status=1
    fi
    grep -q '^50:text/x-corvelle-script:\*\.qvx$' "$mime/globs2" || { fail "*.qvx glob"; status=1; }
    grep -q '^50:application/x-corvelle-protected:\*\.qcp$' "$mime/globs2" ||
        { fail "*.qcp glob"; status=1; }
    grep -qx 'text/x-corvelle-script text/plain' "$mime/subclasses" ||
        { fail ".qvx is not a subclass of text/plain"; status=1; }
    rm -rf "$share"

    for icon in "${ICONS[@]}"; do
        for size in "${ICON_SIZES[@]}"; do
            file="$top/share/icons/hicolor/${size}x${size}/${icon%%/*}/${icon##*/}.png"
            [[ "$(identify -format '%m %wx%h' "$file" 2>/dev/null)" == "PNG ${size}x${size}" ]] ||
                { fail "$file is not a ${size}x${size} PNG"; status=1; }
        done
    done

    grep -q '^License: GPL-3.0-or-later$' "$top/share/doc/corvelle/copyright" ||
        { fail "copyright names no GPL-3.0-or-later licence"; status=1; }
    grep -q '<project_license>GPL-3.0-or-later</project_license>' \
        "$top/share/metainfo/$APP_ID.metainfo.xml" || { fail "metainfo project_license"; status=1; }

    local warnings
    warnings="$(zcat "$top/share/man/man1/corvelle.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1)"
    [[ -z "$warnings" ]] || { fail "man page: $warnings"; status=1; }

    # The modules, which the program loads when it first prints or plays, have all they link.
    local module
    for module in "$top"/lib/corvelle/*.so; do
        if ldd -r "$module" 2>&1 | grep -E 'not found|undefined symbol' >&2; then
            fail "$module does not load"; status=1
        fi
    done

    # The installed program answers without a display.
    [[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$top/bin/corvelle" --version)" == Corvelle\ * ]] ||
        { fail "installed corvelle --version"; status=1; }
    return $status
}
