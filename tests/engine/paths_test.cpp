#include "engine/paths.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// Pickers and drops write what a script in the folder should hold: relative in the folder and
// below it, absolute anywhere else.
TEST(PathRelativeTo, RelativeOnlyInTheScriptsFolderAndBelow) {
    const struct {
        const char* folder;
        const char* path;
        const char* written;
    } cases[] = {
        {"/shows/tour", "/shows/tour/chime.wav", "chime.wav"},
        {"/shows/tour/", "/shows/tour/sounds/chime.wav", "sounds/chime.wav"},
        {"/shows/tour", "/shows/chime.wav", "/shows/chime.wav"},              // the parent
        {"/shows/tour", "/shows/tour2/chime.wav", "/shows/tour2/chime.wav"},  // a name's prefix
        {"/shows/tour", "/shows/tour", "/shows/tour"},
        {"/", "/music/tune.mid", "music/tune.mid"},              // a script saved in the root
        {"", "/shows/tour/chime.wav", "/shows/tour/chime.wav"},  // untitled: no folder yet
        {"/shows/tour", "chime.wav", "chime.wav"},
        {"/\xD0\x94\xD0\xBE\xD0\xBC", "/\xD0\x94\xD0\xBE\xD0\xBC/\xE9\x9F\xB3.wav",
         "\xE9\x9F\xB3.wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathRelativeTo(c.folder, c.path), c.written) << c.folder << " " << c.path;
    }
}

}  // namespace
}  // namespace corvelle
