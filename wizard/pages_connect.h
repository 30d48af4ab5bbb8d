#pragma once
// The first pages of every run: the driver check, the port type and the TCP connection.

#include "wizard/page_connect_device.h"
#include "wizard/page_select_port_type.h"
#include "wizard/page_tcp_params.h"
