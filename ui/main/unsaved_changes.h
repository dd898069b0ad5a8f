// Asking before a command throws away an image with unsaved changes: "Open...", a
// dropped file and closing the window.
#pragma once

// Nothing is asked of an unmodified image. Otherwise "Save changes to PATH?": Yes saves
// as "Save..." does, No goes on without saving, Cancel stops. True when the command may
// go on: on No, or on Yes once the save has succeeded.
bool may_discard_changes();
