#pragma once
// The texts of the 1D network are kept as wide text with XML character
// entities; the host reads them as UTF-8 with the entities decoded.
#include <string>

#include "CQRDString.h"

// Invalid code units are skipped; an unknown entity, or an '&' without a ';'
// after it, throws boost::property_tree::xml_parser_error.
std::string DecodeOneDNetworkText(const CQRDString& text);
