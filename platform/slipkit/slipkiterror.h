// Refusals of the slip kit: a slip that cannot be issued correctly is never issued.
#pragma once

#include "platform/errors.h"

namespace korva::slipkit {

class SlipError : public korva::Error
{
public:
    using korva::Error::Error;
};

} // namespace korva::slipkit
