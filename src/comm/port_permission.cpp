/*
 * Builds the French advice as a suffix, opening with " : ", so that a caller can append it
 * directly to an error text.
 */
#include "comm/port_permission.hpp"

std::string port_permission_advice(std::string_view group, std::string_view user) {
    const std::string account = user.empty() ? std::string("$USER") : std::string(user);
    const std::string group_name(group);
    return " : ce compte n'est pas dans le groupe " + group_name + ". Tapez « sudo usermod -aG " + group_name +
           " " + account + " » dans un terminal, puis rouvrez la session.";
}
