#pragma once

// QUndoCommand::id() of the commands that merge with their predecessor.
enum TCommandId : int {
    CommandIdGeometry = 1,
    CommandIdEditObject,
    CommandIdSearchText,
    CommandIdProjectSettings,
    CommandIdPageAudio,
};
