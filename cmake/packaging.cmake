# The Debian package: cpack -G DEB in the build folder gives corvelle_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvelle)
set(CPACK_PACKAGE_VENDOR "The Corvelle developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and interpreter for multimedia batch scripts")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Corvelle developers <corvelle@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The summary is the description's first line already; this is the rest, one string (a list
# of strings would be joined with ";").
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Corvelle edits and runs .qvx scripts, a small line-oriented \
command language\nthat shows text and full-screen pictures, plays WAV, MIDI and audio-CD \
tracks,\nasks questions, waits, starts programs and copies and deletes files.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The libraries the program links come from dpkg-shlibdeps; what it loads only at run time is
# named here: GStreamer's playback, WAV, MIDI (fluidsynth) and CD elements, the General MIDI
# soundfont it points fluidsynth at, and Qt's WebP and TIFF readers.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, timgm6mb-soundfont, qt6-image-formats-plugins, libqscintilla2-qt6-15")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-pulseaudio | gstreamer1.0-alsa")
include(CPack)
