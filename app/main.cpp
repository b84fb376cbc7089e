#include <cstdio>

int main()
{
    std::puts("zelsap: noch keine Befehle");
    return 0;
}
