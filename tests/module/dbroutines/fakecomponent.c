/* A shared library that looks like a self-registering component: it exports the registration entry point. */
__attribute__((visibility("default"))) long DllRegisterServer(void)
{
    return 0;
}
