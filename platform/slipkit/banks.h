// The layouts of the banks the kit issues slips for, one function per bank.
#pragma once

#include "platform/slipkit/bankrules.h"

namespace korva::slipkit::banks {

BankFields bancoDoBrasil(const TgbTitulo &t); // 001
BankFields santander(const TgbTitulo &t);     // 033
BankFields banrisul(const TgbTitulo &t);      // 041
BankFields ailos(const TgbTitulo &t);         // 085
BankFields caixa(const TgbTitulo &t);         // 104
BankFields bradesco(const TgbTitulo &t);      // 237
BankFields itau(const TgbTitulo &t);          // 341
BankFields hsbc(const TgbTitulo &t);          // 399
BankFields safra(const TgbTitulo &t);         // 422
BankFields daycoval(const TgbTitulo &t);      // 707
BankFields citibank(const TgbTitulo &t);      // 745
BankFields sicredi(const TgbTitulo &t);       // 748
BankFields sicoob(const TgbTitulo &t);        // 756

} // namespace korva::slipkit::banks
