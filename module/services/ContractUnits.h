// The module's SOAP contract units and their registration at load and release at exit. The units are read from
// the tables of ContractTables.cpp; a fault in a table (a text that does not parse, a type no contract or schema
// type names) is a korva::Error.
#pragma once

#include "module/services/ContractRegistry.h"

namespace korva::services {

// Every contract unit, in unit order.
const QList<ContractUnit> &contractUnits();

// Registers every unit in unit order; units already registered stay as they are.
void registerContractUnits(Registry &registry = Registry::instance());
// Releases every unit in unit order.
void releaseContractUnits(Registry &registry = Registry::instance());

} // namespace korva::services
