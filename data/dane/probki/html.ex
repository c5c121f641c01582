<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html>
<head>
<!-- Przykładowy dokument: tak wyglądają komentarze -->
<title>Przykład kolorowania</title>
</head>
<body bgcolor="#FFFFFF" text="black">
<h1 align="center">Nagłówek strony</h1>
<p>Zwykły tekst akapitu &amp; encje: &nbsp; &copy; &lt;b&gt;</p>
<a href="index.html" target="_blank">Odnośnik</a>
<nieznany atrybut="wartość">znacznik spoza HTML</nieznany>
<table border=1 width=100%><tr><td>komórka</td></tr></table>
</body>
</html>
