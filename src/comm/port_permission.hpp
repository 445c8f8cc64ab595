#pragma once
// What to tell an operator whose account may not open a serial port. On Linux the devices belong
// to a group (dialout on Debian) whose members may open them; the system only says "Permission
// denied", which does not say what to do.
#include <string>
#include <string_view>

// " : ce compte n'est pas dans le groupe dialout. Tapez « sudo usermod -aG dialout amateur »
// dans un terminal, puis rouvrez la session." for group "dialout" and user "amateur"; without a
// user name, "$USER" stands in, which a shell expands to the same.
std::string port_permission_advice(std::string_view group, std::string_view user);
