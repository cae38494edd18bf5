/*
 * Gives the interface's destructor its one definition, outside the header.
 */
#include "core/appstate/ConfigPort.h"

namespace mirvo {

ConfigPort::~ConfigPort() = default;

} // namespace mirvo
