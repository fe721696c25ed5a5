#include <cstdio>

int main() {
    std::fputs("zudu: the main window is not built yet; the program folder is ready.\n", stdout);
    return 0;
}
