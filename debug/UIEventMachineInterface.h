#pragma once
// Implemented by the hosts of the debug menu screens: the template list starts them once their
// own start-up is over.
class UIEventMachineInterface {
public:
    virtual ~UIEventMachineInterface() = default;
    // Hands the host its target and template canvases and starts its machine.
    virtual void SetTarget_TemplateAndStart() = 0;
    // True once the host's own start-up has finished.
    virtual bool IsReady() = 0;
};
