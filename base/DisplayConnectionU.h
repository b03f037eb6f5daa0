#pragma once

/// Settles how the program talks to the display server; call before the
/// application object is made.
void PrepareDisplayConnection();
