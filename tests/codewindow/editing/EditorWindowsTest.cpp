int kEditorWindowsPlaceholder = 0;
