// The title sequence that opens every pass of the main cycle: the opening
// picture, then the title picture with its pulsing prompt.
#pragma once

// Stops the music, loads the title pictures, shows the opening picture until
// a click or key ("picture"), then the title until any new press ("title"),
// and fades to black. 0, or -1 when the window was closed or a picture failed
// to load.
[[nodiscard]] int RunTitle();
