// The session's permission flags, read with one statement (the browse and detail forms share it).
#pragma once

struct Permissoes {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Each flag is true exactly when its column, read as an integer, is 1.
Permissoes LePermissoes();
