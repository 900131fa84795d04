@rem Starts feladat36 and keeps its window open until a key is pressed.
@"%~dp0feladat36.exe"
@pause
