#include <cstdio>

// The application window is not assembled yet: the executable says so instead of pretending.
int main()
{
    std::puts("Lyrant Durid Editor: the libraries are built, but the application window "
              "(library window, program list, edit panels, global editor) does not exist yet.");
    return 0;
}
