// Check-digit arithmetic shared by the bar code and the banks' number rules.
#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <vector>

namespace korva::slipkit::checkdigit {

// "Modulo 10, weights 2-1": products of two digits add their digits; (10 - sum % 10) % 10.
int mod10(QStringView digits);

// Sum of digit x weight, weights cycling over `weights` starting at the rightmost digit.
int weightedSumFromRight(QStringView digits, const std::vector<int> &weights);
// Same, weights cycling from the leftmost digit.
int weightedSumFromLeft(QStringView digits, const std::vector<int> &weights);

// Weights 2, 3, ..., maxWeight, 2, 3, ... applied from the right; returns sum % 11.
int mod11Remainder(QStringView digits, int maxWeight = 9);

// The bar code's general digit: 11 - r, where 0, 10 and 11 become 1.
int mod11Barcode(QStringView digits43);

} // namespace korva::slipkit::checkdigit
