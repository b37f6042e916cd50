// The result style of the lookup dialogs: a plain list, or a list with the word-search panel.
#pragma once

// The generation-5 unit declares the same type; share its declaration where that unit is present.
#if __has_include("module/framework/C_PesquisaGlobal5.h")
#include "module/framework/C_PesquisaGlobal5.h"
#else
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
#endif
