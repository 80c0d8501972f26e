#pragma once
// Shared helpers of the skin reader's and the renderer's tests: fixture files and small pixel
// utilities.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string SkinPath(const std::string& name) {
    return std::string(KZ_TEST_SKINS) + "/" + name;
}

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::vector<uint8_t> ReadFileVector(const std::string& path) {
    std::string s = ReadFileBytes(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}
