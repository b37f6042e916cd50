// libfaturacte.so: the three entry points the host calls, and the start-up block run at load.
#include "module/host/U_Modulo.h"

#include <cstdint>

namespace {
// Runs when the host loads the library.
struct StartUp {
    StartUp() { faturacte::InicializaModulo(); }
} startUp;
} // namespace

// Each argument is one machine word; the first of DBSync and Ex_F_Fatura_CTe is not used.
extern "C" __attribute__((visibility("default"))) void DBSync(std::uintptr_t, std::uintptr_t handle)
{
    faturacte::DBSync(reinterpret_cast<void *>(handle));
}

extern "C" __attribute__((visibility("default"))) void Ex_F_Fatura_CTe(std::uintptr_t, std::uintptr_t modal)
{
    faturacte::Ex_F_Fatura_CTe((modal & 0xff) != 0);
}

extern "C" __attribute__((visibility("default"))) void LibExit()
{
    faturacte::LibExit();
}
