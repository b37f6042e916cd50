// The amount an invoice is worth to its customer. The detail, the printed invoice and its words, the command
// line and the slip all state this one figure; it comes from the invoice package's VALOR_FATURA, the same
// routine the close uses to create the title, so no window adds up CT-e amounts of its own.
#pragma once

namespace fatura {

// For a closed invoice exactly its title's amount; otherwise each live CT-e's receivable freight once, less
// its weight loss when the invoice deducts it. 0 for an unknown invoice.
double ValorDevido(double idFatura);

} // namespace fatura
