/* Preloaded into the address-sanitizer test run. When GLFW closes the X display, Mesa unloads its
 * software driver (swrast_dri.so) with dlclose, and with it the driver's globals that still point
 * at a few of its allocations: LeakSanitizer, which looks for leaks at exit, no longer sees those
 * globals and reports the allocations as leaked, from an "<unknown module>" that no suppression can
 * name. Keeping every library loaded until exit lets the leak check see what each one still holds,
 * so a real leak, ours or a library's, is still reported. */
int dlclose(void *handle) {
    (void)handle;
    return 0;
}
