// The result style of the lookup dialogs: a plain list, or a list with the word-search panel.
#pragma once

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
