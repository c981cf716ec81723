#include <cstdio>

// Desktop host: stands in for the Android application.
int main() {
    std::printf("gamehost: no scene is running yet\n");
    return 0;
}
