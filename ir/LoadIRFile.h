#pragma once

// The IR upload job: converts each chosen IR file and sends it to its user IR
// slot. The conversion and upload come with the IR loading issue.
class LoadIRFile
{
public:
    virtual ~LoadIRFile() = default;
    // Sends the file at the IR upload job's index.
    virtual void sendIRFileToDevice() {}
};
