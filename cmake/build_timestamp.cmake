# Writes the build's local time, "MMdd/HH:mm", where the tester's overlay reads how old the build is.
string(TIMESTAMP stamp "%m%d/%H:%M")
file(WRITE ${out} "{\"timestamp\": \"${stamp}\"}\n")
