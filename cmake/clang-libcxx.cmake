# Clang with LLVM's own C++ library, libc++, in place of libstdc++. The
# library is part of the ABI, so everything built here uses it, GoogleTest
# included (built from source, since Debian's is built against libstdc++).
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
