# The host bridge compiles against the JDK's own jni.h (Debian's
# openjdk-17-jdk-headless). Nothing links the JVM: the library is loaded into one.
# Without JAVA_HOME the JDK is the one whose javac is on the path.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(JAVAC_EXECUTABLE javac)
  if(JAVAC_EXECUTABLE)
    file(REAL_PATH ${JAVAC_EXECUTABLE} _javac)
    get_filename_component(_jdk_bin ${_javac} DIRECTORY)
    get_filename_component(JAVA_HOME ${_jdk_bin} DIRECTORY)
  endif()
endif()
find_package(JNI REQUIRED)
target_include_directories(engine PUBLIC ${JNI_INCLUDE_DIRS})
