// The contract units as data: one row per interface, one row per service's data contracts, and the rules that
// place a service's contracts in their data-contract namespaces. ContractUnits.cpp reads them.
//
// Texts in the tables are blank-separated entries:
//   operation    Name  Name(param, param:type)  Name(...) -> ResultType
//   contract     Name  Name(field:type, list:itemType[itemElement])  ListName=ItemType[] ListName=ItemType[itemElement]
// A type is an XML schema type (string, int, long, base64Binary) or the XML name of a contract of the unit;
// a list's item element is its item type's name unless given.
#pragma once

#include "module/services/ServiceContract.h"

#include <span>

namespace korva::services::tables {

struct InterfaceRow
{
    const char *unit;
    const char *service; // whose data contracts the unit registers
    const char *name;
    const char *description;
    const char *ns;
    bool providerNamespace;
    const char *soapAction; // "+suffix": appended to the namespace; nullptr: none
    Style style;
    const char *encoding;      // nullptr: none
    const char *resultElement; // pattern with "%operationName%"; nullptr: not registered
    const char *defaultType;   // type of a parameter written without one; nullptr: not known
    const char *leading;       // parameters every operation starts with
    const char *operations;
};

struct ContractRow
{
    const char *service;
    const char *ns; // nullptr: placed by the namespace rules
    bool providerNamespace;
    const char *contracts;
};

// The first rule of the service whose text occurs in a contract's name gives its namespace below the
// data-contract base; an empty text matches every name.
struct NamespaceRule
{
    const char *service;
    const char *nameContains;
    const char *clrNamespace;
};

extern const char dataContractBase[];

std::span<const InterfaceRow> interfaceRows(); // in unit order
std::span<const ContractRow> contractRows();
std::span<const NamespaceRule> namespaceRules();

} // namespace korva::services::tables
